// Operand services of the register manager (see reg_operands.h).
#include "jit/torvane/x86/state/reg_operands.h"

#include "jit/torvane/quadruples/bb_access.h"
#include "jit/torvane/quadruples/dfq_chains.h"
#include "jit/torvane/vm/gencode_driver.h"

namespace torvane {

void record_local_access(local_access_table& table, const codeattribute* cattr, int16_t idx, int flags) {
  auto note = [&](const unit& u) {
    if (unitClass(u) != MC_LOCAL) return;
    const int l = u.data;
    table.meantime[l] = u.meantime;
    table.access[l] = idx;
    if (unitType(u) == TP_LONG || unitType(u) == TP_DOUBLE) {
      table.meantime[l + 1] = u.meantime;
      table.access[l + 1] = idx;
    }
  };
  const quadruple& q = cattr->q;
  if (flags & RECORD_SOURCES) forEachChainedSource(q, note);
  if (flags & RECORD_DESTINATION) note(q.destination);
}

int is_write_thru_local(const methodinformation* minfo, int local) {
  if (minfo->method_attrib & MATTR_NO_LIVEVAR) return 1;
  if (minfo->mb_back_chain->exception_table_length == 0) return 0;
  const uint64_t* set = minfo->handler_live_locals;
  if (!set) return 1;
  // The live-variable sets number their bits from the top of each word.
  return (set[local / 64] >> (63 - local % 64)) & 1;
}

}  // namespace torvane
