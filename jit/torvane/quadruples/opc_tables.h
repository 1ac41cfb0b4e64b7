// Constant tables over the internal opcodes for the passes on quadruples: a
// word of property bits per opcode (the QATTR_TABLE_BITS of opcodes.h), and per value
// type the opcodes of its move, field, static, constant and array
// operations. Filled once at start-up (init_opc_tables), read-only
// afterwards.
#pragma once

#include "jit/torvane/quadruples/bb_access.h"

#include <cstdint>

namespace torvane {

// The property bits of each operation (QATTR_TABLE_BITS, opcodes.h), by code.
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
// Whether an instruction's quadruple calls out of line: allocations, class
// initialisation, invocations (the operations with QATTR_CALLS_OUT), long
// multiply and divide of non-int operands, pow, exp and log.
int is_call_quadruple(const codeattribute* cattr);
inline bool IS_QUADRUPLE_SIMPLE_COPY(uint32_t op) { return opcHas(op, QATTR_SIMPLE_COPY); }
// A local of the type occupies the next local too.
inline bool IS_2WORD(uint16_t type) { return type < 8 && opc_table_type[type].two_word != 0; }

}  // namespace torvane
