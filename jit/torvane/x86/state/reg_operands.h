// The operand record through which the x86 emitter hands every operand of
// a quadruple to the register manager (the manager keeps one in each
// register slot to say what the register holds), and two services the
// manager relies on: the next-access record of locals that the spill-victim
// choice reads, and whether a local must always be written through to its
// frame slot.
#pragma once

#include <cstdint>

namespace torvane {

struct codeattribute;
struct methodinformation;
struct unit;

struct oprnd {
  char op_otype;     // 0 vacant, 'S' stack entry, 'L' local, 'C' raw immediate, 'X'/'Y' immediate in memory,
                     // 'R' register, 'A' address
  char op_dtype;     // 'I' int, 'O' reference, '1'/'2' halves of a long, 'F' float, 'D' double; 0 vacant
  uint16_t op_slot;  // a stack entry's spill slot in the frame's operand-stack area
  int32_t op_offset; // stack depth index, local index, immediate value, register number or base register; -1 vacant
  unit* op_dunit;    // the quadruple unit it was made from, or none
};

constexpr char OP_VACANT = 0;
constexpr char OP_STACK = 'S';
constexpr char OP_LOCAL = 'L';
constexpr char OP_RAWIMMEDIATE = 'C';
constexpr char OP_MEMIMMEDIATE_X = 'X';
constexpr char OP_MEMIMMEDIATE_Y = 'Y';
constexpr char OP_REGISTER = 'R';
constexpr char OP_ADDRESS = 'A';
constexpr char DATA_INT = 'I';
constexpr char DATA_OBJECT = 'O';
constexpr char DATA_LONG_LOW = '1';
constexpr char DATA_LONG_HIGH = '2';
constexpr char DATA_FLOAT = 'F';
constexpr char DATA_DOUBLE = 'D';

inline bool is_op_vacant(const oprnd& op) { return op.op_otype == OP_VACANT; }
inline bool is_op_stack(const oprnd& op) { return op.op_otype == OP_STACK; }
inline bool is_op_argument(const oprnd& op) { return op.op_otype == OP_STACK; }
inline bool is_op_local(const oprnd& op) { return op.op_otype == OP_LOCAL; }
inline bool is_op_rawimmediate(const oprnd& op) { return op.op_otype == OP_RAWIMMEDIATE; }
inline bool is_op_memimmediate(const oprnd& op) {
  return op.op_otype == OP_MEMIMMEDIATE_X || op.op_otype == OP_MEMIMMEDIATE_Y;
}
inline bool is_op_immediate(const oprnd& op) { return is_op_rawimmediate(op) || is_op_memimmediate(op); }
inline bool is_op_register(const oprnd& op) { return op.op_otype == OP_REGISTER; }
inline bool is_op_address(const oprnd& op) { return op.op_otype == OP_ADDRESS; }
inline bool is_op_int(const oprnd& op) { return op.op_dtype == DATA_INT || op.op_dtype == DATA_OBJECT; }
inline bool is_op_long(const oprnd& op) { return op.op_dtype == DATA_LONG_LOW || op.op_dtype == DATA_LONG_HIGH; }
inline bool is_op_int_kind(const oprnd& op) { return is_op_int(op) || is_op_long(op); }
inline bool is_op_float(const oprnd& op) { return op.op_dtype == DATA_FLOAT; }
inline bool is_op_double(const oprnd& op) { return op.op_dtype == DATA_DOUBLE; }
inline bool is_op_fp_kind(const oprnd& op) { return is_op_float(op) || is_op_double(op); }
// The same operand: kind, type and offset agree.
inline bool same_oprnd(const oprnd& a, const oprnd& b) {
  return a.op_otype == b.op_otype && a.op_dtype == b.op_dtype && a.op_offset == b.op_offset;
}
inline oprnd vacant_oprnd() { return {OP_VACANT, 0, 0, -1, nullptr}; }

// Per local of the method: the meantime of its latest recorded access (the
// code attributes to its next access, 0x7fff after its last use) and the
// code-attribute index of that access in its block. The emission state owns
// the two arrays.
struct local_access_table {
  int16_t* meantime;
  int16_t* access;
};
constexpr int RECORD_SOURCES = 0x1;
constexpr int RECORD_DESTINATION = 0x2;

// Records the local accesses of a quadruple at code index idx: its local
// sources (flags bit 0), then its local destination (bit 1); a long or
// double local's second slot gets the same values.
void record_local_access(local_access_table& table, const codeattribute* cattr, int16_t idx, int flags);
// The next access of a recorded local, counted in code attributes from the
// current index.
inline int next_local_access(const local_access_table& table, int local, int current) {
  return table.access[local] + table.meantime[local] - current;
}

// Whether a local must always be kept written to its frame slot: every
// local without liveness information, none in a method without handlers,
// else those live into some exception handler.
int is_write_thru_local(const methodinformation* minfo, int local);

}  // namespace torvane
