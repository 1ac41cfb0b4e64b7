// The opcode property and type tables (see opc_tables.h).
#include "jit/torvane/quadruples/opc_tables.h"

#include <cstring>
#include <initializer_list>

namespace torvane {

uint32_t opc_attr_table[kOpcodeCount];
opc_type_record opc_table_type[8];

namespace {

constexpr opc_type_record kTypes[8] = {
    {},
    {OPC_IMOVE, OPC_IGETFIELD, OPC_IPUTFIELD, OPC_IGETSTATIC, OPC_IPUTSTATIC, OPC_ICONST, OPC_IALOAD, OPC_IASTORE,
     TP_INT << 4, 0},
    {OPC_AMOVE, OPC_AGETFIELD, OPC_APUTFIELD, OPC_AGETSTATIC, OPC_APUTSTATIC, OPC_ACONST, OPC_AALOAD, OPC_AASTORE,
     TP_OBJECT << 4, 0},
    {OPC_LMOVE, OPC_LGETFIELD, OPC_LPUTFIELD, OPC_LGETSTATIC, OPC_LPUTSTATIC, OPC_LCONST, OPC_LALOAD, OPC_LASTORE,
     TP_LONG << 4, 1},
    {OPC_DMOVE, OPC_DGETFIELD, OPC_DPUTFIELD, OPC_DGETSTATIC, OPC_DPUTSTATIC, OPC_DCONST, OPC_DALOAD, OPC_DASTORE,
     TP_DOUBLE << 4, 1},
    {OPC_FMOVE, OPC_FGETFIELD, OPC_FPUTFIELD, OPC_FGETSTATIC, OPC_FPUTSTATIC, OPC_FCONST, OPC_FALOAD, OPC_FASTORE,
     TP_FLOAT << 4, 0},
    {OPC_AMOVE, OPC_OTHERS, OPC_OTHERS, OPC_OTHERS, OPC_OTHERS, OPC_OTHERS, OPC_EALOAD, OPC_EASTORE,
     TP_EADDRESS << 4, 0},
    {OPC_AMOVE, OPC_OTHERS, OPC_OTHERS, OPC_OTHERS, OPC_OTHERS, OPC_OTHERS, OPC_EALOAD, OPC_EASTORE,
     TP_SADDRESS << 4, 0},
};

// Every operation a type's record names is of that type (opcodes.h); the
// two address types borrow the object move and share the element accesses.
constexpr bool recordOfKind(const opc_type_record& r, uint8_t kind) {
  for (uint8_t opc : {r.xmove, r.xgetfield, r.xputfield, r.xgetstatic, r.xputstatic, r.xconst, r.xaload, r.xastore})
    if (kOpcodeKinds[opc] != kind) return false;
  return true;
}
static_assert(recordOfKind(kTypes[1], QK_INT) && recordOfKind(kTypes[2], QK_OBJECT) &&
              recordOfKind(kTypes[3], QK_LONG) && recordOfKind(kTypes[4], QK_DOUBLE) &&
              recordOfKind(kTypes[5], QK_FLOAT));

}  // namespace

void init_opc_tables() {
  for (int opc = 0; opc < kOpcodeCount; ++opc) opc_attr_table[opc] = kOpcodeProperties[opc] & QATTR_TABLE_BITS;
  memcpy(opc_table_type, kTypes, sizeof opc_table_type);
}

int is_call_quadruple(const codeattribute* cattr) {
  const uint32_t opc = Get_OPC(cattr->op);
  if (kOpcodeProperties[opc] & QATTR_CALLS_OUT) return 1;
  const uint16_t subop = cattr->operand;
  switch (opc) {
    case OPC_LOP2:
      // An int operand pair is multiplied and divided in line.
      if (unitType(cattr->q.first) == TP_INT && unitType(cattr->q.second) == TP_INT) return 0;
      return subop == SUBOP_MUL || subop == SUBOP_DIV || subop == SUBOP_REM;
    case OPC_FOP2:
    case OPC_DOP2: return subop == SUBOP_POW;
    case OPC_FOP1:
    case OPC_DOP1: return subop == SUBOP_EXP || subop == SUBOP_LOG;
    default: return 0;
  }
}

}  // namespace torvane
