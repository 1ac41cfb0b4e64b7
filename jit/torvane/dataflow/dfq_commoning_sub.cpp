// Services of the commoning shared with other passes (see dfq_commoning.h).
#include "jit/torvane/dataflow/dfq_commoning.h"

#include "jit/torvane/quadruples/bb_access.h"

namespace torvane {

int is_fresh_receiver(methodinformation*, const bbattribute* bb, int position) {
  int k = position - 1;
  for (; k >= 0; --k) {
    const quadruple& q = bb->code[k]->q;
    if (Get_OPC(bb->code[k]->op) == OPC_AARGCOPY && unitClass(q.destination) == MC_ARGUMENT && q.destination.data == 0)
      break;
  }
  if (k < 0 || unitClass(bb->code[k]->q.first) != MC_LOCAL) return 0;
  const uint16_t receiver = bb->code[k]->q.first.data;
  for (--k; k >= 0; --k) {
    const quadruple& q = bb->code[k]->q;
    if (unitClass(q.destination) == MC_LOCAL && q.destination.data == receiver)
      return Get_OPC(bb->code[k]->op) == OPC_NEW ? 1 : 0;
  }
  return 0;
}

}  // namespace torvane
