// The operation-code table: one record per operation, by operation index
// (0 the blank operation, 1 an unknown operation, 2 ACQ .. 163 Z-SUB in
// alphabetical order, 164 DEFINE with *LIKE, 165 a second internal DEFINE
// form, 166 an embedded SQL statement). Each record says which operands the
// operation takes and of what kinds, which extenders and resulting
// indicators it allows, and how it behaves (operation flags).
#pragma once

#include <cstdint>

namespace rpgcheck {

// Operand flag word of factor 1, factor 2 or the result field.
namespace operand_flag {
constexpr std::uint16_t kRequired = 0x0001;
constexpr std::uint16_t kAllowed = 0x0002;
constexpr std::uint16_t kNumeric = 0x0004;
constexpr std::uint16_t kCharacter = 0x0008;     // varying fields and empty literals refused
constexpr std::uint16_t kArrayOnly = 0x0010;     // the operand must be an array
constexpr std::uint16_t kWholeArray = 0x0020;    // an array without an index is accepted
constexpr std::uint16_t kDefined = 0x0040;       // the operation defines the operand
constexpr std::uint16_t kChanged = 0x0080;       // the operation changes the operand
constexpr std::uint16_t kSecondNumber = 0x0100;  // a numeric second part may follow a colon
constexpr std::uint16_t kSecondKind = 0x0200;    // factor 1's second part is checked by factor 1's kinds
constexpr std::uint16_t kExtended = 0x0400;      // factor 2 is an expression in columns 36-80
constexpr std::uint16_t kDuration = 0x0800;      // a duration code follows a colon
constexpr std::uint16_t kVaryingAccepted = 0x1000;
}  // namespace operand_flag

// Operation flags.
namespace operation_flag {
constexpr std::uint32_t kNoLevel = 0x2;
constexpr std::uint32_t kNeedsIndicator = 0x4;
constexpr std::uint32_t kPairedFactors = 0x8;
constexpr std::uint32_t kAndOr = 0x10;
constexpr std::uint32_t kStartsGroup = 0x20;
constexpr std::uint32_t kEndsGroup = 0x40;
constexpr std::uint32_t kHighLowExclusive = 0x80;
constexpr std::uint32_t kCas = 0x100;
constexpr std::uint32_t kDeclarative = 0x400;
constexpr std::uint32_t kBranchCompare = 0x800;
constexpr std::uint32_t kCasWithoutRelation = 0x1000;
constexpr std::uint32_t kFileOperation = 0x20000;
constexpr std::uint32_t kInputOperation = 0x40000;
constexpr std::uint32_t kOutputOperation = 0x80000;
constexpr std::uint32_t kResultStructure = 0x100000;
constexpr std::uint32_t kSearchArgument = 0x200000;
constexpr std::uint32_t kFreeForm = 0x400000;
// Carried in the table for the operations they mark; no check reads them.
constexpr std::uint32_t kArithmetic = 0x200;       // EVAL and the arithmetic operations
constexpr std::uint32_t kResultValue = 0x2000;     // arithmetic, duration, move and zone operations, PARM
constexpr std::uint32_t kNumericMove = 0x4000;     // arithmetic operations, MOVE, MOVEA, MOVEL
constexpr std::uint32_t kTestNumeric = 0x8000;     // TESTN
constexpr std::uint32_t kComparison = 0x10000;     // comparisons and conditions
}  // namespace operation_flag

// Accepted kinds of an operand: bit n accepts a dictionary entry of kind n.
namespace accepted_kind {
constexpr std::uint32_t kFile = 1u << 1;
constexpr std::uint32_t kFormat = 1u << 2;
constexpr std::uint32_t kField = 1u << 3;            // field, data structure, array or other data item
constexpr std::uint32_t kSubroutine = 1u << 4;
constexpr std::uint32_t kLabel = 1u << 5;
constexpr std::uint32_t kParameterList = 1u << 6;
constexpr std::uint32_t kKeyList = 1u << 7;
constexpr std::uint32_t kExceptName = 1u << 8;
constexpr std::uint32_t kDeviceName = 1u << 10;      // factor 1 of ACQ, NEXT, POST and REL only
constexpr std::uint32_t kPrototype = 1u << 11;
constexpr std::uint32_t kCharLiteral = 1u << 13;
constexpr std::uint32_t kHexLiteral = 1u << 14;
constexpr std::uint32_t kGraphicLiteral = 1u << 15;
constexpr std::uint32_t kNumericLiteral = 1u << 16;
constexpr std::uint32_t kDateLiteral = 1u << 17;
constexpr std::uint32_t kTimeLiteral = 1u << 18;
constexpr std::uint32_t kTimestampLiteral = 1u << 19;
constexpr std::uint32_t kUcs2Literal = 1u << 20;
constexpr std::uint32_t kFigurative = 1u << 21;
constexpr std::uint32_t kSpecialWord = 1u << 22;     // *LIKE, *DTAARA, *ALL, *NOKEY, *LOCK, *START, *END and the like
constexpr std::uint32_t kFormatWord = 1u << 24;      // date, time or timestamp format word
}  // namespace accepted_kind

// Conditioning rule of an operation.
constexpr std::uint32_t kNotConditioned = 0;
constexpr std::uint32_t kConditioned = 0x2;       // conditioning indicators allowed
constexpr std::uint32_t kBlankOperation = 0x3;    // the record of a line without an operation code

// Extender bits, in the order of "DHNPTZMREA".
namespace extender_bit {
constexpr std::uint32_t kD = 0x1, kH = 0x2, kN = 0x4, kP = 0x8, kT = 0x10, kZ = 0x20, kM = 0x40, kR = 0x80,
                        kE = 0x100, kA = 0x200;
}  // namespace extender_bit

// Resulting-indicator rule of one position: bit 0 required, bit 1 allowed.
constexpr std::uint8_t kIndicatorRequired = 0x1;
constexpr std::uint8_t kIndicatorAllowed = 0x2;
constexpr std::uint8_t kIndicatorNone = 0;
constexpr std::uint8_t kIndicatorOptional = kIndicatorAllowed;
constexpr std::uint8_t kIndicatorMandatory = kIndicatorAllowed | kIndicatorRequired;

// Accepted-kind mask bits: bit n accepts a dictionary entry of kind n.
constexpr std::uint32_t kind_bit(int kind) { return kind >= 0 && kind < 32 ? 1u << kind : 0u; }

struct opcode_entry {
  char name[12];  // upper case, NUL-padded; the internal entries in lower case
  std::uint16_t factor1_flags;
  std::uint32_t factor1_kinds;
  std::uint16_t factor2_flags;
  std::uint32_t factor2_kinds;
  std::uint16_t result_flags;
  std::uint32_t result_kinds;
  std::uint32_t conditioning;   // 2 conditioning indicators allowed, 0 not, 3 the blank operation
  std::uint32_t extenders;      // extender_bit
  std::uint8_t resulting[3];    // high, low, equal
  std::uint32_t operation_flags;
};

constexpr int kOpcodeCount = 167;
constexpr int kOpcodeFirstName = 2;
constexpr int kOpcodeLastName = 163;
extern const opcode_entry opcode_table[kOpcodeCount];

}  // namespace rpgcheck
