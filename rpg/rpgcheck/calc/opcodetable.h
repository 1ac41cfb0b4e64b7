// The verifier's operation-code table: one record per operation, by operation index
// (0 the blank operation, 1 an unknown operation, 2 ACQ .. 163 Z-SUB in
// alphabetical order, 164 DEFINE with *LIKE, 165 a second internal DEFINE
// form, 166 an embedded SQL statement). Each record says which operands the
// operation takes and of what kinds, which extenders and resulting
// indicators it allows, and how it behaves (operation flags). The records
// are encoded from the language table (rpg/rpglang/operations.h).
#pragma once

#include <array>
#include <cstdint>

#include "rpg/rpglang/operations.h"

namespace rpgcheck {

// The flag and kind names of the operands and operations are those of the
// language table; the verifier's records hold them as they are.
namespace operand_flag = rpglang::operand;
namespace operation_flag = rpglang::behaviour;
namespace accepted_kind = rpglang::kind;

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
extern const std::array<opcode_entry, kOpcodeCount> opcode_table;

}  // namespace rpgcheck
