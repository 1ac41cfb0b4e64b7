// Constant tables over the internal opcodes for the passes on quadruples: a
// word of property bits per opcode, and per value type the opcodes of its
// move, field, static, constant and array operations. Filled once at
// start-up (init_opc_tables), read-only afterwards.
#pragma once

#include "jit/torvane/quadruples/bb_access.h"
#include "jit/torvane/quadruples/jit_dump.h"

#include <cstdint>

namespace torvane {

static_assert(kOpcodeCount == OPC_DCMOVE_I + 1);

// Property bits of opc_attr_table.
constexpr uint32_t QATTR_SIMPLE_COPY = 0x1;      // a plain copy between locals and stack slots
constexpr uint32_t QATTR_COPY_OR_CONST = 0x2;    // a copy or a constant of one value
constexpr uint32_t QATTR_STORE = 0x8;            // stores into the heap or calls out
constexpr uint32_t QATTR_EXIT = 0x10;            // leaves the method
constexpr uint32_t QATTR_BRANCH = 0x20;          // ends a block or branches
constexpr uint32_t QATTR_ARGCOPY = 0x40;         // an outgoing argument copy
constexpr uint32_t QATTR_DEREF = 0x80;           // dereferences its object operand
constexpr uint32_t QATTR_MEM_LOAD = 0x100;       // its result is read from memory
constexpr uint32_t QATTR_MEM_OPERAND = 0x200;    // may take a memory value as a source
constexpr uint32_t QATTR_CALL = 0x400;
constexpr uint32_t QATTR_GETFIELD = 0x800;
constexpr uint32_t QATTR_PUTFIELD = 0x1000;
constexpr uint32_t QATTR_GETSTATIC = 0x2000;
constexpr uint32_t QATTR_PUTSTATIC = 0x4000;
constexpr uint32_t QATTR_COMPUTE = 0x8000;       // computed from its sources alone
constexpr uint32_t QATTR_LOCALCOPY = 0x10000;    // an incoming argument copy

extern uint32_t opc_attr_table[kOpcodeCount];

// The operations of one value type; OPC_OTHERS where the type has none.
struct opc_type_record {
  uint8_t xmove, xgetfield, xputfield, xgetstatic, xputstatic, xconst, xaload, xastore;
  uint16_t tp;       // the type as it stands in a unit's tag (type << 4)
  uint8_t two_word;  // a value of the type takes two locals
};
// Indexed by TP_NOTYPE .. TP_SADDRESS.
extern opc_type_record opc_table_type[8];

void init_opc_tables();

inline bool opcHas(uint32_t op, uint32_t mask) { return (opc_attr_table[Get_OPC(op)] & mask) != 0; }
inline bool IS_QUADRUPLE_SIMPLE_COPY(uint32_t op) { return opcHas(op, QATTR_SIMPLE_COPY); }
// A local of the type occupies the next local too.
inline bool IS_2WORD(uint16_t type) { return type < 8 && opc_table_type[type].two_word != 0; }

}  // namespace torvane
