// The verifier's operation-code table, encoded from the language table at
// compile time (initialised data, never changed).
#include "rpg/rpgcheck/calc/opcodetable.h"

#include <string_view>

namespace rpgcheck {

namespace {

// The verifier's record name of a row: the operation code, or for the
// internal rows a name of at most six characters, blank-padded.
constexpr void set_name(opcode_entry& e, std::string_view name, bool internal) {
  if (internal) {
    if (name.empty()) name = "      ";
    else if (name == "unknown") name = " badop";
    for (std::size_t i = 0; i < 6; ++i) e.name[i] = i < name.size() ? name[i] : ' ';
    return;
  }
  for (std::size_t i = 0; i < name.size(); ++i) e.name[i] = name[i];
}

// The verifier reads the operand flags it knows and every kind but the
// line checker's mark.
constexpr std::uint16_t operand_flags(const rpglang::Operand& o) {
  return static_cast<std::uint16_t>(o.flags & 0xffffu);
}
constexpr std::uint32_t operand_kinds(const rpglang::Operand& o) { return o.kinds & ~rpglang::kind::kFileOrArray; }

constexpr opcode_entry encode(const rpglang::Operation& op) {
  opcode_entry e{};
  set_name(e, op.name, (op.readers & rpglang::reader::kInternal) != 0);
  e.factor1_flags = operand_flags(op.factor1);
  e.factor1_kinds = operand_kinds(op.factor1);
  e.factor2_flags = operand_flags(op.factor2);
  e.factor2_kinds = operand_kinds(op.factor2);
  e.result_flags = operand_flags(op.result);
  e.result_kinds = operand_kinds(op.result);
  e.conditioning = op.conditioning;
  e.extenders = rpglang::extender_mask(op.extenders, rpglang::kExtenderLetters);
  for (int i = 0; i < 3; ++i) e.resulting[i] = op.indicators[i];
  e.operation_flags = op.behaviour;
  return e;
}

static_assert(rpglang::count_for(rpglang::reader::kVerifier) == kOpcodeCount);

}  // namespace

constexpr std::array<opcode_entry, kOpcodeCount> opcode_table =
    rpglang::encode_rows<opcode_entry, kOpcodeCount>(rpglang::reader::kVerifier, encode);

static_assert(std::string_view(opcode_table[kOpcodeFirstName].name) == "ACQ");
static_assert(std::string_view(opcode_table[kOpcodeLastName].name) == "Z-SUB");

}  // namespace rpgcheck
