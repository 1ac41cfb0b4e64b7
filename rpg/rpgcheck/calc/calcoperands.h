// The operands of a calculation statement: factor 1, factor 2 and the result
// field with its length and decimal positions, and the resulting indicators,
// each checked against the operation's rules; names defined by the statement
// are defined, and the operands go into the statement's operand block.
// Internal to rpgcheck.
#pragma once

#include <cstdint>

#include "rpg/rpgcheck/core/dictionary.h"
#include "rpg/rpgcheck/scan/fieldparse.h"

namespace rpgcheck {

namespace operandmsg {
constexpr std::uint32_t kBuiltinNotAllowed = 228;      // RNF0372
constexpr std::uint32_t kQualifiedNotAllowed = 452;    // RNF0622
constexpr std::uint32_t kLengthNotAllowed = 1528;      // RNF5042
constexpr std::uint32_t kDecimalsNotAllowed = 1529;    // RNF5043
constexpr std::uint32_t kBadFieldLength = 1526;        // RNF5038
constexpr std::uint32_t kBadDecimals = 1530;           // RNF5044
constexpr std::uint32_t kDecimalsWithoutLength = 1531; // RNF5046
constexpr std::uint32_t kIndicatorPosition = 1537;     // RNF5052
constexpr std::uint32_t kIndicatorNotSettable = 1670;  // RNF5270
constexpr std::uint32_t kFunctionKeyNotSet = 1532;     // RNF5047
constexpr std::uint32_t kNotAnIndicator = 1536;        // RNF5051
constexpr std::uint32_t kIndicatorNeeded = 1538;       // RNF5053
constexpr std::uint32_t kHighRequired = 1720;          // RNF5324
constexpr std::uint32_t kLowRequired = 1721;           // RNF5325
constexpr std::uint32_t kEqualRequired = 1722;         // RNF5326
constexpr std::uint32_t kLowWithE = 1540;              // RNF5055
constexpr std::uint32_t kCabWithoutResult = 1560;      // RNF5075
constexpr std::uint32_t kCasIndicatorsNoFactors = 1707;  // RNF5306
constexpr std::uint32_t kHighAndLow = 1577;            // RNF5114
constexpr std::uint32_t kFactor2WithoutFactor1 = 1572; // RNF5096
constexpr std::uint32_t kFactor1WithoutFactor2 = 1571; // RNF5095
constexpr std::uint32_t kHalfAdjustNoResult = 1666;    // RNF5263
constexpr std::uint32_t kSpecialWordLength = 1757;     // RNF5384
constexpr std::uint32_t kKindRequired = 1716;          // RNF5318
constexpr std::uint32_t kKindOptional = 1664;          // RNF5261
constexpr std::uint32_t kIndexInError = 1730;          // RNF5340
constexpr std::uint32_t kNotWholeNumber = 1641;        // RNF5224
constexpr std::uint32_t kDefineWithoutFactor1 = 1727;  // RNF5334
constexpr std::uint32_t kDefineFactor1 = 1558;         // RNF5073
constexpr std::uint32_t kBadAdjustment = 1719;         // RNF5321
constexpr std::uint32_t kLikeExtender = 1534;          // RNF5049
constexpr std::uint32_t kLikeDecimals = 1565;          // RNF5083
constexpr std::uint32_t kLikeScalar = 1523;            // RNF5035
constexpr std::uint32_t kLikeArrayIndexed = 1522;      // RNF5034
constexpr std::uint32_t kLikeArray = 1596;             // RNF5158
constexpr std::uint32_t kLikeTable = 1603;             // RNF5170
constexpr std::uint32_t kLikeStructure = 1762;         // RNF5398
constexpr std::uint32_t kNotDefinable = 1539;          // RNF5054
constexpr std::uint32_t kLikeIndex = 1549;             // RNF5064
constexpr std::uint32_t kSubroutineTwice = 1575;       // RNF5110
constexpr std::uint32_t kPlistTwice = 1580;            // RNF5119
constexpr std::uint32_t kTagTwice = 1503;              // RNF5013
constexpr std::uint32_t kFactor1Twice = 1672;          // RNF5273
constexpr std::uint32_t kSemicolonExpected = 1802;     // RNF5507
}  // namespace operandmsg

// Internal operation indexes beyond the table's names.
constexpr int kOpcDefineLike = 164;

// Slots of a statement.
enum calc_slot_number : int { kSlotFactor1 = 0, kSlotFactor2 = 1, kSlotResult = 2 };

struct calc_slot {
  // Operand, its index, its second part (after ':'), the second part's index.
  indexed_operand items[4];
  colon_record colon;
  bool checked = false;
  bool error = false;
  bool second_error = false;
  bool index_error = false;
};

struct calc_operand_state {
  int operation = 0;
  std::uint32_t statement = 0;
  calc_slot slots[3];
  int resulting[3] = {};         // indicator numbers of HI, LO, EQ (0 none)
  bool resulting_error[3] = {};
  int conditioning = 0;
  int level_indicator = 0;       // 100-108 L1-L9, 109 LR, 0 none
  int section = 0;               // 0 detail, 1 total, 2 subroutines
  bool level_changed = false;
  unsigned extenders = 0;        // bits of "DHNPTZMREA"
  int extender_column = 0;       // where E was written
  bool in_error = false;
  bool from_free = false;
  bool message_expression = false;  // a free-form DSPLY shows an expression
  bool defines_result = false;
  bool result_index_error = false;
  dict_entry* counter = nullptr;  // the generated counter field of a DO
  int free_column = 0, free_length = 0;  // the operation of a free-form statement
};

// The fixed-form operand checks of an operation without an extended
// factor 2: factor 1, factor 2, the result field, the resulting indicators,
// the pairing of the factors and the use of the resulting indicators.
void check_calc_operands(calc_operand_state& s);
// The operands of a free-form statement whose operation takes no
// expression: read from offset (in columns 8-80) on, placed into the fixed
// slots and checked there. column and length locate the operation.
// message_read: a DSPLY whose message was read as an expression before
// offset; the operands from offset on are its queue and response.
void check_free_operands(calc_operand_state& s, int offset, int column, int length, bool message_read = false);
// Factor 1 of an operation with an extended factor 2 (columns 36-80 hold
// its expression).
void check_extended_factor1(calc_operand_state& s);
// Cross-references of the indexes, the resulting indicators and the result.
void record_operand_xrefs(const calc_operand_state& s);
// The dictionary kind a name not yet known takes in a slot with this mask.
int kind_for_new_name(std::uint32_t mask);
// Whether an entry is the *IN array.
bool is_indicator_array(const dict_entry* entry);

}  // namespace rpgcheck
