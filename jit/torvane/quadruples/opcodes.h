// The operations of the intermediate code, written once: each with its name,
// the kind of value it works on and its property bits, in code order (the
// code of an operation is its place in the list, 0 to 183). The operation
// codes (bb_access.h), the name table of the dumps and listings (jit_dump.h)
// and the property table the passes on quadruples test (opc_tables.h) are
// all made from this list.
#pragma once

#include <cstdint>

namespace torvane {

// Property bits of an operation: the table the passes on quadruples test
// (opc_attr_table) holds these seventeen.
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
constexpr uint32_t QATTR_TABLE_BITS = QATTR_SIMPLE_COPY | QATTR_COPY_OR_CONST | QATTR_STORE | QATTR_EXIT |
                                      QATTR_BRANCH | QATTR_ARGCOPY | QATTR_DEREF | QATTR_MEM_LOAD |
                                      QATTR_MEM_OPERAND | QATTR_CALL | QATTR_GETFIELD | QATTR_PUTFIELD |
                                      QATTR_GETSTATIC | QATTR_PUTSTATIC | QATTR_COMPUTE | QATTR_LOCALCOPY;
// Bits of the list only (read from kOpcodeProperties, never from the table).
constexpr uint32_t QATTR_CALLS_OUT = 0x20000;    // calls out of line: allocations, class initialisation, invocations
constexpr uint32_t QATTR_INVOKE = 0x40000;       // an invocation
constexpr uint32_t QATTR_RETURN = 0x80000;       // returns a value
constexpr uint32_t QATTR_CONVERT = 0x100000;     // converts a value to another type
constexpr uint32_t QATTR_SHUFFLE = 0x200000;     // an operand-stack shuffle
constexpr uint32_t QATTR_SELECT = 0x400000;      // one of two values chosen by a compare

// The kind of value an operation loads, stores, computes, compares, passes
// or returns (a conversion: its result); QK_NONE for control, the stack
// shuffles and the operations whose element type is an operand. A kind is
// the number of the unit type of those values (TP_INT .. TP_SADDRESS).
enum : uint8_t { QK_NONE, QK_INT, QK_OBJECT, QK_LONG, QK_DOUBLE, QK_FLOAT, QK_EADDR, QK_SADDR };

// X(name, kind, properties) for every operation, in code order.
#define TORVANE_OPCODES(X) \
  X(OTHERS,           QK_NONE,   QATTR_BRANCH) \
  X(ILOAD,            QK_INT,    QATTR_SIMPLE_COPY | QATTR_COPY_OR_CONST | QATTR_MEM_OPERAND) \
  X(ICONST,           QK_INT,    QATTR_COPY_OR_CONST) \
  X(ISTORE,           QK_INT,    QATTR_SIMPLE_COPY | QATTR_COPY_OR_CONST | QATTR_MEM_OPERAND) \
  X(IOP2,             QK_INT,    QATTR_MEM_OPERAND | QATTR_COMPUTE) \
  X(IOP1,             QK_INT,    QATTR_MEM_OPERAND | QATTR_COMPUTE) \
  X(IALOAD,           QK_INT,    QATTR_DEREF | QATTR_MEM_LOAD) \
  X(IASTORE,          QK_INT,    QATTR_STORE | QATTR_DEREF) \
  X(ICMP1,            QK_INT,    QATTR_BRANCH | QATTR_MEM_OPERAND | QATTR_COMPUTE) \
  X(ICMP2,            QK_INT,    QATTR_BRANCH | QATTR_MEM_OPERAND | QATTR_COMPUTE) \
  X(LLOAD,            QK_LONG,   QATTR_SIMPLE_COPY | QATTR_COPY_OR_CONST | QATTR_MEM_OPERAND) \
  X(LCONST,           QK_LONG,   QATTR_COPY_OR_CONST | QATTR_MEM_LOAD) \
  X(LSTORE,           QK_LONG,   QATTR_SIMPLE_COPY | QATTR_COPY_OR_CONST | QATTR_MEM_OPERAND) \
  X(LOP2,             QK_LONG,   QATTR_MEM_OPERAND | QATTR_COMPUTE) \
  X(LOP15,            QK_LONG,   QATTR_COMPUTE) \
  X(LOP1,             QK_LONG,   QATTR_MEM_OPERAND | QATTR_COMPUTE) \
  X(LALOAD,           QK_LONG,   QATTR_DEREF | QATTR_MEM_LOAD) \
  X(LASTORE,          QK_LONG,   QATTR_STORE | QATTR_DEREF) \
  X(LCMP2,            QK_LONG,   QATTR_MEM_OPERAND | QATTR_COMPUTE) \
  X(FLOAD,            QK_FLOAT,  QATTR_SIMPLE_COPY | QATTR_COPY_OR_CONST | QATTR_MEM_OPERAND) \
  X(FCONST,           QK_FLOAT,  QATTR_COPY_OR_CONST | QATTR_MEM_LOAD) \
  X(FSTORE,           QK_FLOAT,  QATTR_SIMPLE_COPY | QATTR_COPY_OR_CONST | QATTR_MEM_OPERAND) \
  X(FOP2,             QK_FLOAT,  QATTR_MEM_OPERAND | QATTR_COMPUTE) \
  X(FOP1,             QK_FLOAT,  QATTR_MEM_OPERAND | QATTR_COMPUTE) \
  X(FALOAD,           QK_FLOAT,  QATTR_DEREF | QATTR_MEM_LOAD) \
  X(FASTORE,          QK_FLOAT,  QATTR_STORE | QATTR_DEREF) \
  X(FCMP2,            QK_FLOAT,  QATTR_MEM_OPERAND) \
  X(DLOAD,            QK_DOUBLE, QATTR_SIMPLE_COPY | QATTR_COPY_OR_CONST | QATTR_MEM_OPERAND) \
  X(DCONST,           QK_DOUBLE, QATTR_COPY_OR_CONST | QATTR_MEM_LOAD) \
  X(DSTORE,           QK_DOUBLE, QATTR_SIMPLE_COPY | QATTR_COPY_OR_CONST | QATTR_MEM_OPERAND) \
  X(DOP2,             QK_DOUBLE, QATTR_MEM_OPERAND | QATTR_COMPUTE) \
  X(DOP1,             QK_DOUBLE, QATTR_MEM_OPERAND | QATTR_COMPUTE) \
  X(DALOAD,           QK_DOUBLE, QATTR_DEREF | QATTR_MEM_LOAD) \
  X(DASTORE,          QK_DOUBLE, QATTR_STORE | QATTR_DEREF) \
  X(DCMP2,            QK_DOUBLE, QATTR_MEM_OPERAND) \
  X(ALOAD,            QK_OBJECT, QATTR_SIMPLE_COPY | QATTR_MEM_OPERAND) \
  X(ACONST,           QK_OBJECT, QATTR_COPY_OR_CONST) \
  X(ASTORE,           QK_OBJECT, QATTR_SIMPLE_COPY | QATTR_MEM_OPERAND) \
  X(ACMP1,            QK_OBJECT, QATTR_BRANCH | QATTR_MEM_OPERAND | QATTR_COMPUTE) \
  X(ACMP2,            QK_OBJECT, QATTR_BRANCH | QATTR_MEM_OPERAND | QATTR_COMPUTE) \
  X(AALOAD,           QK_OBJECT, QATTR_DEREF | QATTR_MEM_LOAD) \
  X(AASTORE,          QK_OBJECT, QATTR_STORE | QATTR_DEREF) \
  X(IINC,             QK_INT,    0) \
  X(IRETURN,          QK_INT,    QATTR_EXIT | QATTR_BRANCH | QATTR_MEM_OPERAND | QATTR_RETURN) \
  X(LRETURN,          QK_LONG,   QATTR_EXIT | QATTR_BRANCH | QATTR_MEM_OPERAND | QATTR_RETURN) \
  X(FRETURN,          QK_FLOAT,  QATTR_EXIT | QATTR_BRANCH | QATTR_MEM_OPERAND | QATTR_RETURN) \
  X(DRETURN,          QK_DOUBLE, QATTR_EXIT | QATTR_BRANCH | QATTR_MEM_OPERAND | QATTR_RETURN) \
  X(ARETURN,          QK_OBJECT, QATTR_EXIT | QATTR_BRANCH | QATTR_MEM_OPERAND | QATTR_RETURN) \
  X(SWITCH,           QK_NONE,   QATTR_BRANCH | QATTR_MEM_OPERAND) \
  X(NEW,              QK_OBJECT, QATTR_CALLS_OUT) \
  X(CHECKCAST,        QK_OBJECT, 0) \
  X(INSTANCEOF,       QK_INT,    0) \
  X(MONITOR,          QK_OBJECT, QATTR_DEREF) \
  X(IINVOKE,          QK_INT,    QATTR_STORE | QATTR_DEREF | QATTR_CALL | QATTR_CALLS_OUT | QATTR_INVOKE) \
  X(LINVOKE,          QK_LONG,   QATTR_STORE | QATTR_DEREF | QATTR_CALL | QATTR_CALLS_OUT | QATTR_INVOKE) \
  X(FINVOKE,          QK_FLOAT,  QATTR_STORE | QATTR_DEREF | QATTR_CALL | QATTR_CALLS_OUT | QATTR_INVOKE) \
  X(DINVOKE,          QK_DOUBLE, QATTR_STORE | QATTR_DEREF | QATTR_CALL | QATTR_CALLS_OUT | QATTR_INVOKE) \
  X(AINVOKE,          QK_OBJECT, QATTR_STORE | QATTR_DEREF | QATTR_CALL | QATTR_CALLS_OUT | QATTR_INVOKE) \
  X(VINVOKE,          QK_NONE,   QATTR_STORE | QATTR_DEREF | QATTR_CALL | QATTR_CALLS_OUT | QATTR_INVOKE) \
  X(ANYINVOKE,        QK_NONE,   QATTR_CALL | QATTR_CALLS_OUT | QATTR_INVOKE) \
  X(IGETFIELD,        QK_INT,    QATTR_DEREF | QATTR_MEM_LOAD | QATTR_GETFIELD) \
  X(LGETFIELD,        QK_LONG,   QATTR_DEREF | QATTR_MEM_LOAD | QATTR_GETFIELD) \
  X(FGETFIELD,        QK_FLOAT,  QATTR_DEREF | QATTR_MEM_LOAD | QATTR_GETFIELD) \
  X(DGETFIELD,        QK_DOUBLE, QATTR_DEREF | QATTR_MEM_LOAD | QATTR_GETFIELD) \
  X(AGETFIELD,        QK_OBJECT, QATTR_DEREF | QATTR_MEM_LOAD | QATTR_GETFIELD) \
  X(IPUTFIELD,        QK_INT,    QATTR_STORE | QATTR_DEREF | QATTR_PUTFIELD) \
  X(LPUTFIELD,        QK_LONG,   QATTR_STORE | QATTR_DEREF | QATTR_PUTFIELD) \
  X(FPUTFIELD,        QK_FLOAT,  QATTR_STORE | QATTR_DEREF | QATTR_PUTFIELD) \
  X(DPUTFIELD,        QK_DOUBLE, QATTR_STORE | QATTR_DEREF | QATTR_PUTFIELD) \
  X(APUTFIELD,        QK_OBJECT, QATTR_STORE | QATTR_DEREF | QATTR_PUTFIELD) \
  X(IGETSTATIC,       QK_INT,    QATTR_MEM_LOAD | QATTR_GETSTATIC) \
  X(LGETSTATIC,       QK_LONG,   QATTR_MEM_LOAD | QATTR_GETSTATIC) \
  X(FGETSTATIC,       QK_FLOAT,  QATTR_MEM_LOAD | QATTR_GETSTATIC) \
  X(DGETSTATIC,       QK_DOUBLE, QATTR_MEM_LOAD | QATTR_GETSTATIC) \
  X(AGETSTATIC,       QK_OBJECT, QATTR_MEM_LOAD | QATTR_GETSTATIC) \
  X(IPUTSTATIC,       QK_INT,    QATTR_STORE | QATTR_PUTSTATIC) \
  X(LPUTSTATIC,       QK_LONG,   QATTR_STORE | QATTR_PUTSTATIC) \
  X(FPUTSTATIC,       QK_FLOAT,  QATTR_STORE | QATTR_PUTSTATIC) \
  X(DPUTSTATIC,       QK_DOUBLE, QATTR_STORE | QATTR_PUTSTATIC) \
  X(APUTSTATIC,       QK_OBJECT, QATTR_STORE | QATTR_PUTSTATIC) \
  X(NEWARRAY,         QK_OBJECT, QATTR_CALLS_OUT) \
  X(ANEWARRAY,        QK_OBJECT, QATTR_CALLS_OUT) \
  X(MULTIANEWARRAY,   QK_OBJECT, QATTR_CALLS_OUT) \
  X(ARRAYLENGTH,      QK_INT,    QATTR_DEREF | QATTR_MEM_LOAD) \
  X(I2L,              QK_LONG,                                                                                   \
    QATTR_SIMPLE_COPY | QATTR_COPY_OR_CONST | QATTR_MEM_OPERAND | QATTR_COMPUTE | QATTR_CONVERT) \
  X(I2F,              QK_FLOAT,  QATTR_MEM_OPERAND | QATTR_COMPUTE | QATTR_CONVERT) \
  X(I2D,              QK_DOUBLE, QATTR_MEM_OPERAND | QATTR_COMPUTE | QATTR_CONVERT) \
  X(L2I,              QK_INT,    QATTR_MEM_OPERAND | QATTR_COMPUTE | QATTR_CONVERT) \
  X(L2F,              QK_FLOAT,  QATTR_MEM_OPERAND | QATTR_COMPUTE | QATTR_CONVERT) \
  X(L2D,              QK_DOUBLE, QATTR_MEM_OPERAND | QATTR_COMPUTE | QATTR_CONVERT) \
  X(F2I,              QK_INT,    QATTR_MEM_OPERAND | QATTR_COMPUTE | QATTR_CONVERT) \
  X(F2L,              QK_LONG,   QATTR_MEM_OPERAND | QATTR_COMPUTE | QATTR_CONVERT) \
  X(F2D,              QK_DOUBLE,                                                                                  \
    QATTR_SIMPLE_COPY | QATTR_COPY_OR_CONST | QATTR_MEM_LOAD | QATTR_MEM_OPERAND | QATTR_COMPUTE | QATTR_CONVERT) \
  X(D2I,              QK_INT,    QATTR_MEM_OPERAND | QATTR_COMPUTE | QATTR_CONVERT) \
  X(D2L,              QK_LONG,   QATTR_MEM_OPERAND | QATTR_COMPUTE | QATTR_CONVERT) \
  X(D2F,              QK_FLOAT,  QATTR_MEM_OPERAND | QATTR_COMPUTE | QATTR_CONVERT) \
  X(POP,              QK_NONE,   0) \
  X(POP2,             QK_NONE,   0) \
  X(DUP,              QK_NONE,   QATTR_SHUFFLE) \
  X(DUP2,             QK_NONE,   QATTR_SHUFFLE) \
  X(DUPX1,            QK_NONE,   QATTR_SHUFFLE) \
  X(DUP2X1,           QK_NONE,   QATTR_SHUFFLE) \
  X(DUPX2,            QK_NONE,   QATTR_SHUFFLE) \
  X(DUP2X2,           QK_NONE,   QATTR_SHUFFLE) \
  X(SWAP,             QK_NONE,   QATTR_SHUFFLE) \
  X(SCONST,           QK_OBJECT, QATTR_MEM_LOAD) \
  X(ATHROW,           QK_OBJECT, QATTR_EXIT | QATTR_BRANCH | QATTR_MEM_OPERAND) \
  X(JSR,              QK_NONE,   QATTR_BRANCH) \
  X(POPN,             QK_NONE,   QATTR_DEREF) \
  X(GOTO,             QK_NONE,   QATTR_BRANCH) \
  X(EADDR,            QK_EADDR,  0) \
  X(ELOAD,            QK_EADDR,  QATTR_SIMPLE_COPY | QATTR_MEM_OPERAND) \
  X(ESTORE,           QK_EADDR,  QATTR_SIMPLE_COPY | QATTR_MEM_OPERAND) \
  X(EALOAD,           QK_NONE,   QATTR_MEM_LOAD) \
  X(EASTORE,          QK_NONE,   QATTR_STORE) \
  X(STLD,             QK_NONE,   QATTR_SIMPLE_COPY | QATTR_MEM_OPERAND) \
  X(LDCTABLE,         QK_NONE,   0) \
  X(MEMSET,           QK_NONE,   QATTR_STORE) \
  X(MEMSYNCHWORD,     QK_NONE,   0) \
  X(ASOC_NVREGS,      QK_NONE,   0) \
  X(GRAB_NVREGS,      QK_NONE,   0) \
  X(CACHE_CTRL,       QK_NONE,   0) \
  X(IARGCOPY,         QK_INT,    QATTR_ARGCOPY | QATTR_MEM_OPERAND) \
  X(FARGCOPY,         QK_FLOAT,  QATTR_ARGCOPY | QATTR_MEM_OPERAND) \
  X(LARGCOPY,         QK_LONG,   QATTR_ARGCOPY | QATTR_MEM_OPERAND) \
  X(DARGCOPY,         QK_DOUBLE, QATTR_ARGCOPY | QATTR_MEM_OPERAND) \
  X(ILOCALCOPY,       QK_INT,    QATTR_SIMPLE_COPY | QATTR_LOCALCOPY) \
  X(FLOCALCOPY,       QK_FLOAT,  QATTR_SIMPLE_COPY | QATTR_LOCALCOPY) \
  X(LLOCALCOPY,       QK_LONG,   QATTR_SIMPLE_COPY | QATTR_LOCALCOPY) \
  X(DLOCALCOPY,       QK_DOUBLE, QATTR_SIMPLE_COPY | QATTR_LOCALCOPY) \
  X(ALOCALCOPY,       QK_OBJECT, QATTR_SIMPLE_COPY | QATTR_LOCALCOPY) \
  X(CLASSFIELDLOAD,   QK_OBJECT, 0) \
  X(SLRESTORE_O,      QK_LONG,   0) \
  X(SDRESTORE_O,      QK_DOUBLE, 0) \
  X(IMOVE,            QK_INT,    QATTR_SIMPLE_COPY | QATTR_MEM_OPERAND) \
  X(FMOVE,            QK_FLOAT,  QATTR_SIMPLE_COPY | QATTR_MEM_OPERAND) \
  X(LMOVE,            QK_LONG,   QATTR_SIMPLE_COPY | QATTR_MEM_OPERAND) \
  X(DMOVE,            QK_DOUBLE, QATTR_SIMPLE_COPY | QATTR_MEM_OPERAND) \
  X(AARGCOPY,         QK_OBJECT, QATTR_ARGCOPY | QATTR_MEM_OPERAND) \
  X(NULLCHECK,        QK_OBJECT, QATTR_DEREF) \
  X(SIZELOAD,         QK_INT,    QATTR_DEREF | QATTR_MEM_LOAD) \
  X(SIZECHECK,        QK_INT,    QATTR_MEM_OPERAND | QATTR_COMPUTE) \
  X(SIZECHECK_RANGE,  QK_INT,    QATTR_MEM_OPERAND | QATTR_COMPUTE) \
  X(TARGETTYPELOAD,   QK_SADDR,  QATTR_MEM_LOAD) \
  X(OBJECTLINK,       QK_OBJECT, 0) \
  X(CLASSTYPECHECK,   QK_NONE,   QATTR_MEM_OPERAND) \
  X(FCMP2_JMP,        QK_FLOAT,  QATTR_BRANCH | QATTR_MEM_OPERAND) \
  X(DCMP2_JMP,        QK_DOUBLE, QATTR_BRANCH | QATTR_MEM_OPERAND) \
  X(LCMP2_JMP,        QK_LONG,   QATTR_BRANCH | QATTR_MEM_OPERAND | QATTR_COMPUTE) \
  X(XOP2_FIELD,       QK_NONE,   QATTR_STORE) \
  X(XOP2_STATIC,      QK_NONE,   QATTR_STORE) \
  X(XOP2_ARRAY,       QK_NONE,   QATTR_STORE) \
  X(SPSET,            QK_NONE,   0) \
  X(MEMCOPY,          QK_NONE,   QATTR_STORE) \
  X(PINDOWN,          QK_OBJECT, 0) \
  X(CHA_PATCH,        QK_NONE,   QATTR_BRANCH) \
  X(BASELOAD,         QK_EADDR,  0) \
  X(METHODBLOCKLOAD,  QK_SADDR,  QATTR_DEREF | QATTR_MEM_LOAD) \
  X(METHODTABLELOAD,  QK_SADDR,  QATTR_DEREF | QATTR_MEM_LOAD) \
  X(OBJECTNULLIFY,    QK_OBJECT, 0) \
  X(LOADHIGHWORD,     QK_INT,    0) \
  X(LOADLOWWORD,      QK_INT,    0) \
  X(LOCKNFLAGS,       QK_INT,    0) \
  X(ARRAYOBJ,         QK_OBJECT, 0) \
  X(MEMSYNC,          QK_NONE,   0) \
  X(METHODBLOCKCHECK, QK_SADDR,  QATTR_BRANCH | QATTR_MEM_OPERAND) \
  X(MTADDRESSCHECK,   QK_SADDR,  QATTR_BRANCH | QATTR_MEM_OPERAND) \
  X(AMOVE,            QK_OBJECT, QATTR_SIMPLE_COPY) \
  X(SYNCENTER,        QK_NONE,   0) \
  X(SYNCEXIT,         QK_NONE,   0) \
  X(SYNCCLSENTER_O,   QK_NONE,   0) \
  X(SYNCCLSEXIT_O,    QK_NONE,   0) \
  X(CLSINITIALIZE,    QK_NONE,   QATTR_STORE | QATTR_CALL | QATTR_CALLS_OUT) \
  X(AREGCOPY,         QK_OBJECT, 0) \
  X(IREGCOPY,         QK_INT,    0) \
  X(LREGCOPY,         QK_LONG,   0) \
  X(FREGCOPY,         QK_FLOAT,  0) \
  X(DREGCOPY,         QK_DOUBLE, 0) \
  X(CLSRESOLVE,       QK_SADDR,  0) \
  X(ACMOVE_I,         QK_OBJECT, QATTR_COMPUTE | QATTR_SELECT) \
  X(ICMOVE_I,         QK_INT,    QATTR_COMPUTE | QATTR_SELECT) \
  X(LCMOVE_I,         QK_LONG,   QATTR_COMPUTE | QATTR_SELECT) \
  X(FCMOVE_I,         QK_FLOAT,  QATTR_COMPUTE | QATTR_SELECT) \
  X(DCMOVE_I,         QK_DOUBLE, QATTR_COMPUTE | QATTR_SELECT)

#define TORVANE_OPCODE_COUNT(name, kind, properties) +1
constexpr int kOpcodeCount = 0 TORVANE_OPCODES(TORVANE_OPCODE_COUNT);
#undef TORVANE_OPCODE_COUNT

// The kind of every operation, by code.
#define TORVANE_OPCODE_KIND(name, kind, properties) kind,
constexpr uint8_t kOpcodeKinds[kOpcodeCount] = {TORVANE_OPCODES(TORVANE_OPCODE_KIND)};
#undef TORVANE_OPCODE_KIND

// The property bits of every operation, by code.
#define TORVANE_OPCODE_PROPERTIES(name, kind, properties) uint32_t(properties),
constexpr uint32_t kOpcodeProperties[kOpcodeCount] = {TORVANE_OPCODES(TORVANE_OPCODE_PROPERTIES)};
#undef TORVANE_OPCODE_PROPERTIES

// Operation codes (the low byte of codeattribute::op): OPC_OTHERS (0) to
// OPC_DCMOVE_I (183), in the order of the list.
#define TORVANE_OPCODE_ENUM(name, kind, properties) OPC_##name,
enum : uint32_t { TORVANE_OPCODES(TORVANE_OPCODE_ENUM) };
#undef TORVANE_OPCODE_ENUM
static_assert(OPC_DCMOVE_I == 183 && kOpcodeCount == OPC_DCMOVE_I + 1);

// The passes test families of operations as ranges of codes (opc >=
// OPC_IINVOKE && opc <= OPC_VINVOKE ...) and take a member's value type
// from its distance to the first: each range holds exactly the operations
// of its property bits, in the order int, long, float, double, reference
// where the family has one member per type.
// The place, among five operations ordered by type (byType), of the one for
// a field or value of the given signature character.
constexpr uint32_t type_family(char signature) {
  switch (signature) {
    case 'J': return 1;
    case 'F': return 2;
    case 'D': return 3;
    case 'L': case '[': return 4;
    default: return 0;
  }
}

namespace opcode_layout {

// Whether the operations first..last are those with every bit of `all`.
constexpr bool exactly(uint32_t first, uint32_t last, uint32_t all) {
  for (uint32_t c = 0; c < uint32_t(kOpcodeCount); ++c)
    if (((kOpcodeProperties[c] & all) == all) != (c >= first && c <= last)) return false;
  return true;
}
// Whether the operations first..last are those with any bit of `any`.
constexpr bool exactlyAny(uint32_t first, uint32_t last, uint32_t any) {
  for (uint32_t c = 0; c < uint32_t(kOpcodeCount); ++c)
    if (((kOpcodeProperties[c] & any) != 0) != (c >= first && c <= last)) return false;
  return true;
}
// Whether first and the four after it work on int, long, float, double
// and reference values, in that order.
constexpr bool byType(uint32_t first) {
  constexpr uint8_t order[] = {QK_INT, QK_LONG, QK_FLOAT, QK_DOUBLE, QK_OBJECT};
  for (uint32_t k = 0; k < 5; ++k)
    if (kOpcodeKinds[first + k] != order[k]) return false;
  return true;
}

static_assert(exactly(OPC_IINVOKE, OPC_ANYINVOKE, QATTR_INVOKE));
static_assert(exactly(OPC_IINVOKE, OPC_VINVOKE, QATTR_INVOKE | QATTR_DEREF));
static_assert(byType(OPC_IINVOKE) && OPC_VINVOKE == OPC_AINVOKE + 1);
static_assert(exactly(OPC_IRETURN, OPC_ARETURN, QATTR_RETURN) && byType(OPC_IRETURN));
static_assert(exactly(OPC_IGETFIELD, OPC_AGETFIELD, QATTR_GETFIELD) && byType(OPC_IGETFIELD));
static_assert(exactly(OPC_IPUTFIELD, OPC_APUTFIELD, QATTR_PUTFIELD) && byType(OPC_IPUTFIELD));
static_assert(exactly(OPC_IGETSTATIC, OPC_AGETSTATIC, QATTR_GETSTATIC) && byType(OPC_IGETSTATIC));
static_assert(exactly(OPC_IPUTSTATIC, OPC_APUTSTATIC, QATTR_PUTSTATIC) && byType(OPC_IPUTSTATIC));
// Field loads, field stores, static loads and static stores follow one
// another, so that a test against the first of a later family parts them.
static_assert(exactlyAny(OPC_IGETFIELD, OPC_APUTFIELD, QATTR_GETFIELD | QATTR_PUTFIELD));
static_assert(exactlyAny(OPC_IGETFIELD, OPC_APUTSTATIC,
                         QATTR_GETFIELD | QATTR_PUTFIELD | QATTR_GETSTATIC | QATTR_PUTSTATIC));
static_assert(exactly(OPC_ILOCALCOPY, OPC_ALOCALCOPY, QATTR_LOCALCOPY));
static_assert(exactly(OPC_I2L, OPC_D2F, QATTR_CONVERT));
static_assert(exactly(OPC_DUP, OPC_SWAP, QATTR_SHUFFLE));
static_assert(exactly(OPC_ACMOVE_I, OPC_DCMOVE_I, QATTR_SELECT));

}  // namespace opcode_layout

}  // namespace torvane
