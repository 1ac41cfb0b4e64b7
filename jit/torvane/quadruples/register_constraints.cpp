// The register wishes of quadruple operands that x86 instructions tie to
// fixed registers (see quadruple_passes.h).
#include "jit/torvane/quadruples/bb_access.h"
#include "jit/torvane/quadruples/gencode_quadruple.h"
#include "jit/torvane/vm/gencode_driver.h"

namespace torvane {
namespace {

// Register bits of the register manager.
constexpr uint8_t kEax = 1, kEdx = 2, kEcx = 4;
constexpr uint16_t kConstraintMark = UNIT_REGISTER_REQUIRED;

bool localOf(const unit& u, uint16_t type) { return unitClass(u) == MC_LOCAL && unitType(u) == type; }

// Stores the wish as two register masks and marks the unit. The mark is ORed in, so the other tag
// bits, such as the last-use tag tested below, survive.
void constrain(unit& u, uint8_t first, uint8_t second) {
  u.byte1 = first;
  u.byte2 = second;
  u.tag |= kConstraintMark;
}
void constrainFirst(unit& u, uint8_t first) { constrain(u, first, u.byte2); }

bool isShift(uint16_t op) { return op == SUBOP_SHL || op == SUBOP_SHR || op == SUBOP_USHR; }

}  // namespace

int set_Q_register_constraints(methodinformation* minfo) {
  // Blocks 0 and n_bb - 1 are left out: with n_bb = 5 the walk visits 3, 2 and 1.
  for (int b = minfo->n_bb - 2; b >= 1; --b) {
    bbattribute* bb = minfo->bb_table[b];
    if (bb->attr & BBATTR_UNREACHABLE_CODE) continue;
    for (int k = bb->n_code - 1; k >= 0; --k) {
      codeattribute* c = bb->code[k];
      quadruple& q = c->q;
      if ((q.flags & QUAD_REMOVED) || Get_OPC(c->op) == OPC_OTHERS) continue;
      const uint32_t opc = Get_OPC(c->op);
      const uint16_t op = c->operand;
      if ((q.flags & 3) == OPERANDS_ONE) {
        if (opc == OPC_LRETURN && localOf(q.first, TP_LONG)) {
          // A long result leaves in the pair EDX:EAX, so both masks are set.
          constrain(q.first, kEdx, kEax);
        } else if (opc == OPC_LARGCOPY && localOf(q.first, TP_LONG)) {
          // The low byte picks the starting register in the order EAX, EDX, ECX; a long at 2 has
          // only ECX left, so its second mask is 0.
          switch (q.destination.data & 0xFF) {
            case 0: constrain(q.first, kEax, kEdx); break;
            case 1: constrain(q.first, kEdx, kEcx); break;
            case 2: constrain(q.first, kEcx, 0); break;
            default: break;
          }
        } else if (opc == OPC_MONITOR && localOf(q.first, TP_OBJECT)) {
          constrainFirst(q.first, kEdx | kEcx);
        }
      } else if ((q.flags & 3) == OPERANDS_TWO) {
        // x86 takes a variable shift count from CL, so the count, not the shifted value, is tied
        // to ECX.
        if (opc == OPC_IOP2 && isShift(op) && localOf(q.second, TP_INT)) {
          constrainFirst(q.second, kEcx);
        } else if (opc == OPC_IOP2 && (op == SUBOP_DIV || op == SUBOP_REM) && localOf(q.first, TP_INT) &&
                   Get_lastuse_tag(q.first.tag)) {
          // IDIV takes its dividend in EAX and overwrites it, so the wish is made only where the
          // operand has its last use.
          constrainFirst(q.first, kEax);
        } else if (opc == OPC_LOP2 && (op == SUBOP_MUL || op == SUBOP_DIV || op == SUBOP_REM) && localOf(q.first, TP_LONG) &&
                   Get_lastuse_tag(q.first.tag)) {
          constrain(q.first, kEdx, kEax);
        } else if (opc == OPC_LOP15 && isShift(op) && localOf(q.second, TP_INT)) {
          constrainFirst(q.second, kEcx);
        }
      }
    }
  }
  return 0;
}

}  // namespace torvane
