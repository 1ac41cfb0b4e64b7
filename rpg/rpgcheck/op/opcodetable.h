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
}  // namespace operation_flag

// Extender bits, in the order of "DHNPTZMREA".
namespace extender_bit {
constexpr std::uint32_t kD = 0x1, kH = 0x2, kN = 0x4, kP = 0x8, kT = 0x10, kZ = 0x20, kM = 0x40, kR = 0x80,
                        kE = 0x100, kA = 0x200;
}  // namespace extender_bit

// Resulting-indicator rule of one position: 0 not allowed, 2 allowed, 3
// required.
constexpr std::uint8_t kIndicatorRequired = 0x1;
constexpr std::uint8_t kIndicatorAllowed = 0x2;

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
