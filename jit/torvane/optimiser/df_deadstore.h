// Removal of an unneeded value on the bytecode form: an instruction whose
// result nobody uses goes, together with the instructions of its block that
// pushed its operands (and theirs), when none of them can raise or has an
// effect. The type-flow pass calls it for a compare it has folded.
#pragma once

#include <cstdint>

namespace torvane {

struct methodinformation;

// Sub-operation of OPC_OTHERS: the class-initialisation check left in place
// of a removed OPC_NEW of a class not yet initialised; the class record is
// the 32-bit word operand2:operand.
constexpr uint32_t OTHERS_OP_CLASS_INIT_CHECK = 3;

// 1 when the instruction at position `index` of block `block` and the
// producers of its operands can be deleted (and, with doIt, are), 0 when not
// (nothing deleted, but for a new-dup-popn triple met as a producer, whose
// dup and popn always become no-operations).
int deadstore_remove_producer(methodinformation* minfo, int block, int index, int doIt);

// Take a load of a local (or an iinc) out of the bytecode form's use-def and
// def-use chains and, with doIt, clear it into a no-operation. An iinc's
// uses see its own reaching definitions afterwards.
void ud_du_delete_load(methodinformation* minfo, int block, int index, int doIt);
void ud_du_delete_iinc(methodinformation* minfo, int block, int index, int doIt);

}  // namespace torvane
